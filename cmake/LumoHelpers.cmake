# Shared build helpers: warning flags, resource bundles made from folders, and test registration.

# Applies the project's warning set to a target.
function(lumo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(LUMO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(LUMO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Compiles a library's sources in batches when LUMO_UNITY_BUILD is on (see the top CMakeLists.txt).
function(lumo_unity_build target)
  if(LUMO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# Qt's module headers, parsed once into a precompiled header instead of once per source file.
set(LUMO_PRECOMPILED_QT_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtQml/QtQml> <QtQuick/QtQuick>)

# lumo_precompile_qt(TARGET [REUSE_FROM DONOR] [HEADERS extra...])
# Gives TARGET the precompiled Qt headers (and the extra HEADERS), its own or those of DONOR (which
# must be built with the same compiler flags and definitions). Does nothing when
# LUMO_PRECOMPILED_HEADERS is off.
function(lumo_precompile_qt target)
  cmake_parse_arguments(P "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT LUMO_PRECOMPILED_HEADERS)
    return()
  endif()
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${LUMO_PRECOMPILED_QT_HEADERS} ${P_HEADERS})
  endif()
endfunction()

# lumo_add_folder_resources(TARGET NAME PREFIX DIR)
# Compiles every file below DIR into the Qt resource set NAME, under PREFIX.
# The file list is collected again whenever the folder changes, so adding a QML
# file needs no edit here. The set must be registered with Q_INIT_RESOURCE(NAME)
# when TARGET is a static library.
function(lumo_add_folder_resources target name prefix dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.|~$")
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  set(content "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
  foreach(f IN LISTS files)
    string(APPEND content "    <file alias=\"${f}\">${dir}/${f}</file>\n")
  endforeach()
  string(APPEND content "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${content}" @ONLY)
  qt_add_resources(rcc_sources ${qrc} OPTIONS -name ${name})
  target_sources(${target} PRIVATE ${rcc_sources})
endfunction()

# lumo_add_qtest(NAME SOURCES... [LIBS ...] [ENV ...] [LAUNCHER command...])
# Builds a Qt Test executable and registers it with CTest, headless (ENV entries override the
# defaults; LAUNCHER runs the test through a command, xvfb-run for instance). A test that links the whole
# engine (LIBS naming lumo_engine or a test library built on it) shares one precompiled header with
# the others, made by lumo_test_pch (tests/); a precompiled header is only usable with the definitions
# it was made with, so tests of smaller pieces parse Qt's headers themselves.
function(lumo_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LAUNCHER" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             LUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  lumo_warnings(${name})
  set(engine_libs ${T_LIBS})
  list(FILTER engine_libs INCLUDE REGEX "^(lumo_engine|bridge_harness|items_testscene)$")
  if(engine_libs AND TARGET lumo_test_pch)
    lumo_precompile_qt(${name} REUSE_FROM lumo_test_pch)
    # Tests include their moc output in their own source, so the file automoc compiles besides is
    # nearly always empty: loading the precompiled header (hundreds of megabytes) for it would cost a
    # second or more per test.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  add_test(NAME ${name} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;${T_ENV}"
    TIMEOUT 300)
endfunction()

# Compiles the QML documents and scripts among FILES (paths relative to SOURCE_DIR, which a resource
# of target lists under PREFIX) ahead of time into QML byte code, and adds the byte code with its
# loader to target: the QML engine then takes a document's byte code when it loads that resource
# instead of parsing and compiling the document (what qt_add_qml_module does for a QML module, here
# for documents loaded by URL). NAME names the loader (qInitResources_qmlcache_NAME). Other files in
# FILES are skipped.
function(lumo_add_qml_byte_code target name prefix source_dir)
  get_target_property(qmlcachegen Qt6::qmlcachegen IMPORTED_LOCATION)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/qmlcache-${name})
  set(compiled_files)
  set(resource_paths "")
  foreach(f IN LISTS ARGN)
    if(NOT f MATCHES "\\.(qml|js)$")
      continue()
    endif()
    string(REGEX REPLACE "\\.(qml|js)$" "_\\1.cpp" compiled ${f})
    set(compiled ${out_dir}/${compiled})
    get_filename_component(compiled_dir ${compiled} DIRECTORY)
    add_custom_command(
      OUTPUT ${compiled}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compiled_dir}
      COMMAND ${qmlcachegen} --bare --only-bytecode --resource-path ${prefix}/${f} -o ${compiled}
              ${source_dir}/${f}
      DEPENDS ${source_dir}/${f} ${qmlcachegen}
      COMMENT "Compiling ${f} to QML byte code"
      VERBATIM)
    list(APPEND compiled_files ${compiled})
    string(APPEND resource_paths "${prefix}/${f}\n")
  endforeach()
  set(list_file ${out_dir}/resource_paths.rsp)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${resource_paths}" @ONLY)
  set(loader ${out_dir}/${name}_qmlcache_loader.cpp)
  add_custom_command(
    OUTPUT ${loader}
    COMMAND ${qmlcachegen} --resource-name qmlcache_${name} -o ${loader} @${list_file}
    DEPENDS ${list_file} ${qmlcachegen}
    COMMENT "Generating the loader of ${name}'s QML byte code"
    VERBATIM)
  set_source_files_properties(${compiled_files} ${loader} PROPERTIES SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${compiled_files} ${loader})
  target_link_libraries(${target} PRIVATE Qt6::QmlPrivate)
endfunction()
