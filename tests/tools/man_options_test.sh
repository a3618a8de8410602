#!/usr/bin/env bash
# Every option that --help names has its entry in the manual page, and the
# page names no option that --help does not.
#   man_options_test.sh FIZEAU_TRACE MAN_PAGE
set -u
trace=$1
page=$2
help=$("$trace" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u)
# The page's option entries: a .TP line, then .B/.BI/.BR with the option.
man=$(awk 'previous == ".TP" && /^\.B[IR]? +\\-\\-/ { print } { previous = $0 }' "$page" |
      sed -E 's/^\.B[IR]? +//; s/\\-/-/g; s/[ "].*//' | sort -u)
[ -n "$help" ] || { echo "FAIL: --help names no option"; exit 1; }
missing=$(comm -23 <(echo "$help") <(echo "$man"))
extra=$(comm -13 <(echo "$help") <(echo "$man"))
status=0
[ -z "$missing" ] || { echo "FAIL: the manual page has no entry for:" $missing; status=1; }
[ -z "$extra" ] || { echo "FAIL: the manual page has entries --help does not name:" $extra; status=1; }
[ $status = 0 ] && echo "1 passed, 0 failed: $(echo "$help" | wc -l) options in both"
exit $status
