# The layers as the build sees them: a file of a lower layer that includes a
# header of a layer above it (or Qt) does not compile. For each layer, a
# probe that includes what the layer may use is compiled with the very
# command of one of the layer's sources (from compile_commands.json) and must
# compile; a probe for each header it may not reach must fail for want of
# that header.
#
#   cmake -DBUILD=<build folder> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
set(probes "${BUILD}/layer-probes")
file(MAKE_DIRECTORY "${probes}")

# The compile commands of one source of each layer, without their output and
# input, read in one pass (each JSON query reads the whole file again).
set(layer_sources sim/real.cpp toolkit/canvas.cpp render/scene_renderer.cpp measure/measure.cpp)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  foreach(source IN LISTS layer_sources)
    if(file MATCHES "/${source}$")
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
      string(MAKE_C_IDENTIFIER "${source}" key)
      set(command_${key} "${kept}")
    endif()
  endforeach()
endforeach()
foreach(source IN LISTS layer_sources)
  string(MAKE_C_IDENTIFIER "${source}" key)
  if(NOT DEFINED command_${key})
    message(FATAL_ERROR "no compile command for ${source} in ${BUILD}/compile_commands.json")
  endif()
endforeach()

set(checked 0)
# probe(<layer source> <header> ALLOWED|REFUSED)
function(probe source header expect)
  string(MAKE_C_IDENTIFIER "${source}" key)
  set(command "${command_${key}}")
  string(MAKE_C_IDENTIFIER "${source}_${header}" name)
  set(file "${probes}/${name}.cpp")
  file(WRITE "${file}" "#include ${header}\n")
  execute_process(COMMAND ${command} -fsyntax-only "${file}" RESULT_VARIABLE result ERROR_VARIABLE errors
                  OUTPUT_QUIET)
  math(EXPR n "${checked} + 1")
  set(checked ${n} PARENT_SCOPE)
  if(expect STREQUAL "ALLOWED" AND NOT result EQUAL 0)
    message(SEND_ERROR "${source}'s layer cannot include ${header}:\n${errors}")
  elseif(expect STREQUAL "REFUSED" AND result EQUAL 0)
    message(SEND_ERROR "${source}'s layer reaches ${header}, which lies above it")
  elseif(expect STREQUAL "REFUSED" AND NOT errors MATCHES "No such file or directory")
    message(SEND_ERROR "the probe of ${header} from ${source}'s layer failed for another reason:\n${errors}")
  endif()
endfunction()

# The layers, one source of each, what each may use and what it may not reach.
set(above_all "\"app/main_window.h\"" "\"tools/trace/trace.h\"" "\"tools/cli/command_line.h\"" "\"web/web_page.h\""
    "<QString>" "<QtCore/QString>" "<QImage>")
foreach(allowed "\"sim/real.h\"" "\"sim/scenario.h\"")
  probe(sim/real.cpp ${allowed} ALLOWED)
endforeach()
foreach(refused ${above_all} "\"render/scene_renderer.h\"" "\"measure/measure.h\"" "\"toolkit/canvas.h\""
        "\"toolkit/spin_edit.h\"")
  probe(sim/real.cpp ${refused} REFUSED)
endforeach()

probe(toolkit/canvas.cpp "\"toolkit/image_view.h\"" ALLOWED)
foreach(refused ${above_all} "\"sim/real.h\"" "\"render/scene_renderer.h\"" "\"toolkit/spin_edit.h\"")
  probe(toolkit/canvas.cpp ${refused} REFUSED)
endforeach()

foreach(allowed "\"sim/scenario.h\"" "\"toolkit/image_view.h\"" "\"render/scene_renderer.h\"")
  probe(render/scene_renderer.cpp ${allowed} ALLOWED)
endforeach()
foreach(refused ${above_all} "\"measure/measure.h\"" "\"toolkit/spin_edit.h\"")
  probe(render/scene_renderer.cpp ${refused} REFUSED)
endforeach()

foreach(allowed "\"sim/scenario.h\"" "\"measure/measure_report.h\"")
  probe(measure/measure.cpp ${allowed} ALLOWED)
endforeach()
foreach(refused ${above_all} "\"render/scene_renderer.h\"" "\"toolkit/canvas.h\"" "\"tools/measure/measure_plot.h\"")
  probe(measure/measure.cpp ${refused} REFUSED)
endforeach()

message(STATUS "check_layers: ${checked} probes of sim/, toolkit's core, render/ and measure/")
