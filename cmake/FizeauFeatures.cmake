# The build's optional parts. Each is ON (built; what it needs must be
# there, or the configuration stops), OFF (left out) or AUTO (built when
# what it needs is found). A plain `cmake -S . -B b` takes AUTO, so that a
# newcomer's first build works with whatever is installed; the CI presets
# say ON, so that CI never drops a part unnoticed. The configuration ends
# with one line of what it builds and what it left out, and why.
#
#   fizeau_feature(<variable> <doc> <default>)   declares one
#   fizeau_resolve_feature(<variable> <found> <what is missing>)
#                                                makes AUTO ON or OFF, and
#                                                ON without <found> an error
#   fizeau_feature_summary()                     says what was left out

set_property(GLOBAL PROPERTY FIZEAU_FEATURES_BUILT "")
set_property(GLOBAL PROPERTY FIZEAU_FEATURES_LEFT_OUT "")

function(fizeau_feature variable doc default)
  set(${variable} ${default} CACHE STRING "${doc}: ON, OFF or AUTO (built when what it needs is found)")
  set_property(CACHE ${variable} PROPERTY STRINGS ON OFF AUTO)
endfunction()

# Sets <variable> to ON or OFF in the caller's scope (a plain variable over
# the cache's ON, OFF or AUTO, seen by every folder configured after it).
function(fizeau_resolve_feature variable found missing)
  string(TOUPPER "${${variable}}" asked)
  # The part's short name: FIZEAU_BUILD_VIDEO is "video".
  string(REGEX REPLACE "^FIZEAU_BUILD_" "" part "${variable}")
  string(TOLOWER "${part}" part)
  if(asked STREQUAL "AUTO")
    if(found)
      set(value ON)
    else()
      set(value OFF)
      set_property(GLOBAL APPEND PROPERTY FIZEAU_FEATURES_LEFT_OUT "${part}: ${missing} not found (${variable}=AUTO)")
    endif()
  elseif(${variable})
    if(NOT found)
      message(FATAL_ERROR "${variable} is ON, but what it needs was not found: ${missing}. Install "
                          "that, or configure with -D${variable}=AUTO (built when found) or OFF.")
    endif()
    set(value ON)
  else()
    set(value OFF)
  endif()
  if(value)
    set_property(GLOBAL APPEND PROPERTY FIZEAU_FEATURES_BUILT "${part}")
  endif()
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

function(fizeau_feature_summary)
  get_property(built GLOBAL PROPERTY FIZEAU_FEATURES_BUILT)
  get_property(left GLOBAL PROPERTY FIZEAU_FEATURES_LEFT_OUT)
  list(JOIN built ", " built)
  if(built)
    message(STATUS "Fizeau: optional parts built: ${built}")
  endif()
  foreach(part IN LISTS left)
    message(STATUS "Fizeau: left out ${part}")
  endforeach()
endfunction()
