# Writes the site's service worker (sw.js) from its template: the list of the
# site's files and a version made of their contents' hashes.
#   cmake -DSITE=dir -DFILES=a;b;... -DTEMPLATE=sw.js.in -P service_worker.cmake
set(hashes "")
set(list "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${hash}${file}")
  string(APPEND list "  './${file}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 FIZEAU_SITE_VERSION)
set(FIZEAU_SITE_FILES "  './',\n${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
