# One subsystem folder under src/ gives two libraries:
#   pelora_<name>     everything outside ui/: rules, stores and query builders,
#                     linked with Qt Core and Gui only, testable without widgets;
#   pelora_<name>_ui  the windows under ui/, linked with Qt Widgets.
# A part without sources yet is an interface library, so dependants can name it.
function(pelora_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS;LIBS;UI_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB core_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)

  set(core pelora_${name})
  if(core_sources)
    add_library(${core} STATIC ${core_sources})
    target_include_directories(${core} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${core} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPENDS} ${ARG_LIBS})
    target_link_libraries(${core} PRIVATE pelora_warnings)
    pelora_use_pch(${core} core)
  else()
    add_library(${core} INTERFACE)
    target_include_directories(${core} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${core} INTERFACE Qt6::Core Qt6::Gui ${ARG_DEPENDS} ${ARG_LIBS})
  endif()

  set(ui pelora_${name}_ui)
  if(ui_sources)
    add_library(${ui} STATIC ${ui_sources})
    target_link_libraries(${ui} PUBLIC ${core} Qt6::Widgets ${ARG_UI_DEPENDS} ${ARG_UI_LIBS})
    target_link_libraries(${ui} PRIVATE pelora_warnings)
    pelora_use_pch(${ui} ui)
  else()
    add_library(${ui} INTERFACE)
    target_link_libraries(${ui} INTERFACE ${core} Qt6::Widgets ${ARG_UI_DEPENDS} ${ARG_UI_LIBS})
  endif()
endfunction()
