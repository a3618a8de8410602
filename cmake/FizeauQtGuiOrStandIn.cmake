# fizeau_qt_gui_or_stand_in(<target> QT <sources...> NONE <sources...>): a
# target that draws or writes pictures with Qt's GUI module (no widgets) where
# the build has Qt, and compiles its stand-in (which refuses the feature
# before the run) where it does not. Qt stays private to the target.
function(fizeau_qt_gui_or_stand_in target)
  cmake_parse_arguments(ARG "" "" "QT;NONE" ${ARGN})
  if(FIZEAU_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    target_sources(${target} PRIVATE ${ARG_QT})
    target_link_libraries(${target} PRIVATE Qt6::Gui)
  else()
    target_sources(${target} PRIVATE ${ARG_NONE})
  endif()
endfunction()
