# No folder of the sources holds more than 16 C++ files (sources and
# headers): a folder that grows past that is split by job, so that a
# newcomer can take in any one of them at a glance.
#
#   cmake -DSOURCE=<source root> -P check_folder_sizes.cmake
cmake_minimum_required(VERSION 3.25)
set(limit 16)
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*.cpp" "${SOURCE}/*.h" "${SOURCE}/*.hpp" "${SOURCE}/*.cc")
set(folders)
foreach(file IN LISTS files)
  # Build folders (build, build-soft, ...) and installed packages are no sources.
  if(file MATCHES "^build|(^|/)node_modules/|^\\.")
    continue()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "folder_${folder}" key)
  math(EXPR ${key} "${${key}}+0+1")
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
set(over 0)
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "folder_${folder}" key)
  if(${key} GREATER limit)
    message(SEND_ERROR "${folder}/ holds ${${key}} C++ files, more than ${limit}: split it by job")
    math(EXPR over "${over}+1")
  endif()
endforeach()
list(LENGTH folders count)
message(STATUS "${count} folders of C++ files, none with more than ${limit}")
