# The layers as the build sees them, for every library of the build: a file
# of a lower layer that includes a header of a layer above it (or Qt) does
# not compile. The table below says what each library may stand on. For each
# library one probe is compiled with the very command of one of its sources
# (from compile_commands.json; a header-only library's is that of a probe
# target linking it): a header of itself and of every library it links must
# be found, and no header of a library it may not stand on, nor of a Qt
# module it may not use. A library that links one it may not stand on, or
# that the table does not know, fails the test too.
#
#   cmake -DBUILD=<build folder> -P check_layers.cmake
#
# The unit of the include roots is the folder: two libraries of one folder
# (tools/output, tools/common, toolkit) reach each other's headers, so only
# headers of other folders are probed as refused.
cmake_minimum_required(VERSION 3.25)

# What each library may stand on, directly: the test follows the chain.
# Qt's modules stand on each other as Qt builds them.
set(rules
    "fizeau_base:"
    "fizeau_sim: fizeau_base"
    "fizeau_toolkit_core: fizeau_base"
    "fizeau_toolkit_qt: fizeau_toolkit_core Qt6::Widgets"
    "fizeau_render: fizeau_sim fizeau_toolkit_core"
    "fizeau_measure: fizeau_sim"
    "fizeau_web: fizeau_render fizeau_measure"
    "fizeau_app: fizeau_render fizeau_toolkit_qt"
    "fizeau_atomic_file:"
    "fizeau_tool_text:"
    "fizeau_output_file: fizeau_atomic_file fizeau_tool_text"
    "fizeau_tool_common: fizeau_sim fizeau_tool_text"
    "fizeau_trace: fizeau_tool_common fizeau_output_file"
    "fizeau_picture: fizeau_render fizeau_tool_common fizeau_output_file Qt6::Gui"
    "fizeau_measure_command: fizeau_measure fizeau_tool_common fizeau_output_file fizeau_picture Qt6::Gui"
    "fizeau_video: fizeau_trace fizeau_render fizeau_picture"
    "fizeau_command_line: fizeau_trace fizeau_picture fizeau_measure_command fizeau_video"
    "fizeau_test_support:"
    "fizeau_allocation_counter:"
    "Qt6::Core:"
    "Qt6::Gui: Qt6::Core"
    "Qt6::Widgets: Qt6::Gui")
# A header of each Qt module, found only where the module is linked.
set(qt_header_Qt6__Core "<QString>")
set(qt_header_Qt6__Gui "<QImage>")
set(qt_header_Qt6__Widgets "<QWidget>")
set(qt_modules Qt6::Core Qt6::Gui Qt6::Widgets)

set(probes "${BUILD}/layer-probes")
include("${probes}/layers.cmake")

set(known)
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^([^:]+(::[^:]+)?):(.*)$" matched "${rule}")
  string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" key)
  separate_arguments(stands_on_${key} UNIX_COMMAND "${CMAKE_MATCH_3}")
  list(APPEND known "${CMAKE_MATCH_1}")
endforeach()

# reach(<library> <out>): everything <library> may stand on, along the chain.
function(reach library out)
  string(MAKE_C_IDENTIFIER "${library}" key)
  set(pending ${stands_on_${key}})
  set(reached)
  while(pending)
    list(POP_FRONT pending item)
    if(NOT item IN_LIST reached)
      list(APPEND reached ${item})
      string(MAKE_C_IDENTIFIER "${item}" key)
      list(APPEND pending ${stands_on_${key}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

foreach(library IN LISTS libraries)
  if(NOT library IN_LIST known)
    message(SEND_ERROR "${library} is a library of the build that the table of check_layers.cmake does not know: "
                       "say there what it stands on")
  endif()
endforeach()

# The compile commands of the libraries' sources, without their output and
# input, read in one pass (each JSON query reads the whole file again).
file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
set(wanted)
foreach(library IN LISTS libraries)
  list(APPEND wanted "${source_${library}}")
endforeach()
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  list(FIND wanted "${file}" found)
  if(found GREATER_EQUAL 0)
    string(JSON command GET "${commands}" ${index} command)
    separate_arguments(words UNIX_COMMAND "${command}")
    set(kept)
    set(skip FALSE)
    foreach(word IN LISTS words)
      if(skip)
        set(skip FALSE)
      elseif(word STREQUAL "-o" OR word STREQUAL "-c")
        set(skip TRUE)
      elseif(NOT word MATCHES "ccache$")
        list(APPEND kept "${word}")
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${file}" key)
    set(command_${key} "${kept}")
  endif()
endforeach()

set(checked 0)
foreach(library IN LISTS libraries)
  string(MAKE_C_IDENTIFIER "${source_${library}}" key)
  if(NOT DEFINED command_${key})
    message(SEND_ERROR "no compile command for ${library}'s ${source_${library}} in ${BUILD}/compile_commands.json")
    continue()
  endif()
  reach(${library} may)
  # What it links lies within what it may stand on.
  foreach(linked IN LISTS linked_${library})
    if(NOT linked IN_LIST may)
      message(SEND_ERROR "${library} links ${linked}, which it may not stand on")
    endif()
  endforeach()
  # One probe file: a header of itself and of each folder it links (a Qt
  # module with those it stands on) must be found, no header of any other
  # folder nor of a Qt module above it; __has_include looks a header up as
  # #include would.
  set(linked ${linked_${library}})
  foreach(module IN LISTS linked_${library})
    if(module IN_LIST qt_modules)
      reach(${module} below)
      list(APPEND linked ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  set(text "// ${library}: what it stands on is found, nothing else.\n")
  set(folders)
  foreach(reached IN ITEMS ${library} ${linked})
    if(reached IN_LIST qt_modules)
      string(MAKE_C_IDENTIFIER "${reached}" module)
      set(header "${qt_header_${module}}")
    elseif(root_${reached} AND NOT root_${reached} IN_LIST folders)
      list(APPEND folders "${root_${reached}}")
      set(header "\"${header_${reached}}\"")
    else()
      continue()
    endif()
    string(APPEND text "#if !__has_include(${header})\n#error ${library} cannot reach ${header}\n#endif\n")
    math(EXPR checked "${checked} + 1")
  endforeach()
  set(refused)
  foreach(other IN LISTS libraries)
    if(root_${other} AND NOT root_${other} IN_LIST folders AND NOT other IN_LIST may)
      list(APPEND folders "${root_${other}}")
      list(APPEND refused "\"${header_${other}}\"")
    endif()
  endforeach()
  foreach(module IN LISTS qt_modules)
    if(NOT module IN_LIST may)
      string(MAKE_C_IDENTIFIER "${module}" name)
      list(APPEND refused "${qt_header_${name}}")
    endif()
  endforeach()
  foreach(header IN LISTS refused)
    string(APPEND text "#if __has_include(${header})\n#error ${library} reaches ${header}, which it may not stand on\n#endif\n")
    math(EXPR checked "${checked} + 1")
  endforeach()
  set(file "${probes}/${library}.probe.cpp")
  file(WRITE "${file}" "${text}")
  execute_process(COMMAND ${command_${key}} -fsyntax-only "${file}" RESULT_VARIABLE result ERROR_VARIABLE errors
                  OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${library}'s layer, probed by ${file}:\n${errors}")
  endif()
endforeach()

list(LENGTH libraries count)
message(STATUS "check_layers: ${checked} headers probed from ${count} libraries")
