# Precompiled headers: the Qt and standard library headers most of our files
# include, compiled once per kind of target and reused by every target of
# that kind (REUSE_FROM needs the same compiler flags, which our targets of
# one kind share through pelora_warnings):
#   pelora_pch_core  Qt Core and Gui: the libraries of rules and stores (no
#                    widgets, so a core file naming a widget still fails to
#                    compile) and the administrator's tool;
#   pelora_pch_ui    and Qt Widgets: the window libraries and the program;
#   pelora_pch_test  and GoogleTest and Qt Test: the test programs.
# A file still includes what it uses: the precompiled headers only save the
# time of reading them again. PELORA_PCH=OFF builds without them.
option(PELORA_PCH "Precompile the Qt and standard library headers" ON)

set(pelora_pch_std <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory>
  <optional> <set> <stdexcept> <string> <unordered_map> <utility> <variant> <vector>)
set(pelora_pch_qt_core <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QHash> <QList> <QMap> <QObject> <QRegularExpression> <QSet> <QString> <QStringList> <QStringView>
  <QTextStream> <QTimer> <QVariant> <QColor> <QFont> <QImage>)
set(pelora_pch_qt_widgets <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPushButton> <QToolBar>
  <QToolButton> <QVBoxLayout> <QWidget>)
set(pelora_pch_tests <gtest/gtest.h> <QTemporaryDir> <QTest>)

if(PELORA_PCH)
  # Where ccache serves the compiles, it needs these to cache a compile that
  # uses a precompiled header.
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
    target_compile_options(pelora_warnings INTERFACE -fpch-preprocess)
  endif()
  # A header that cannot be used tells so (an error with PELORA_WERROR)
  # instead of being read as text unnoticed.
  target_compile_options(pelora_warnings INTERFACE -Winvalid-pch)

  set(pch_source ${CMAKE_BINARY_DIR}/pelora_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The precompiled headers' own translation unit.\n")
  function(pelora_pch_target name)
    set(pch_source ${CMAKE_BINARY_DIR}/pelora_pch.cpp)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    add_library(${name} STATIC ${pch_source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} pelora_warnings)
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  endfunction()
  pelora_pch_target(pelora_pch_core HEADERS ${pelora_pch_std} ${pelora_pch_qt_core} LIBS Qt6::Core Qt6::Gui)
  pelora_pch_target(pelora_pch_ui HEADERS ${pelora_pch_std} ${pelora_pch_qt_core} ${pelora_pch_qt_widgets}
    LIBS Qt6::Core Qt6::Gui Qt6::Widgets)
  # pelora_pch_test is made in tests/: Qt Test defines the folder of the
  # targets that use it.
endif()

# pelora_use_pch(<target> core|ui|test): the target reads the precompiled
# headers of its kind.
function(pelora_use_pch target kind)
  if(PELORA_PCH)
    target_precompile_headers(${target} REUSE_FROM pelora_pch_${kind})
  endif()
endfunction()
