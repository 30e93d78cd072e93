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

# lumo_add_qtest(NAME SOURCES... [LIBS ...] [ENV ...])
# Builds a Qt Test executable and registers it with CTest, headless.
function(lumo_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             LUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  lumo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;${T_ENV}"
    TIMEOUT 300)
endfunction()
