# Compiles the help pages into tarvichelp.chm. Run as a script:
#   cmake -DSOURCE_DIR=<help sources> -DWORK_DIR=<scratch folder> -DOUTPUT=<.chm>
#         -DCHMCMD=<chmcmd> -DICONV=<iconv> -P build_help.cmake
#
# The sources are kept in UTF-8 so that they read and diff well. CHM viewers,
# however, decode the contents, the index and the window title in the code page
# of the help file's language (Chinese, PRC: GBK), whatever the pages declare;
# UTF-8 there leaves the contents pane empty or garbled. So every source is
# turned into GB18030 (which is byte for byte GBK for every character GBK has)
# and its "charset=utf-8" declaration into "charset=gb18030". A character
# outside GBK would show as garbage in the contents and is refused here.

foreach(v SOURCE_DIR WORK_DIR OUTPUT CHMCMD ICONV)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "build_help.cmake: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/utf8")

file(GLOB sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.html" "${SOURCE_DIR}/*.hhc" "${SOURCE_DIR}/*.hhk" "${SOURCE_DIR}/*.hhp" "${SOURCE_DIR}/*.css")
set(project_file "")
foreach(name IN LISTS sources)
  file(READ "${SOURCE_DIR}/${name}" text)
  if(name MATCHES "\\.(html|hhc|hhk)$")
    if(NOT text MATCHES "charset=utf-8")
      message(FATAL_ERROR "help/${name}: declares no \"charset=utf-8\"; every page, the contents and the index must, "
                          "so that the build can mark them as GB18030.")
    endif()
    string(REPLACE "charset=utf-8" "charset=gb18030" text "${text}")
  endif()
  if(name MATCHES "\\.hhp$")
    set(project_file "${name}")
  endif()
  file(WRITE "${WORK_DIR}/utf8/${name}" "${text}")

  execute_process(COMMAND "${ICONV}" -f UTF-8 -t GBK "${WORK_DIR}/utf8/${name}"
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help/${name}: not UTF-8, or holds a character that the help viewers cannot show "
                        "(outside GBK): ${err}")
  endif()
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t GB18030 "${WORK_DIR}/utf8/${name}"
    OUTPUT_FILE "${WORK_DIR}/${name}" ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help/${name}: cannot be converted to GB18030: ${err}")
  endif()
endforeach()

if(project_file STREQUAL "")
  message(FATAL_ERROR "build_help.cmake: no .hhp project file in ${SOURCE_DIR}")
endif()

# chmcmd reports a file named in the project that does not exist only as a
# warning (and may then crash); either way the build must stop.
execute_process(COMMAND "${CHMCMD}" "${project_file}"
  WORKING_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
file(STRINGS "${WORK_DIR}/utf8/${project_file}" compiled REGEX "^Compiled file=")
string(REGEX REPLACE "^Compiled file=[ \t]*" "" compiled "${compiled}")
string(STRIP "${compiled}" compiled)
if(NOT rc EQUAL 0 OR out MATCHES "Warning|Error|exception" OR NOT EXISTS "${WORK_DIR}/${compiled}")
  message(FATAL_ERROR "chmcmd could not compile the help file (exit code ${rc}):\n${out}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${WORK_DIR}/${compiled}" "${OUTPUT}")
