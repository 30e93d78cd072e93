# The platform-service sources with the engine's QML library, as one static library for the service
# tests and benchmarks, so that they build on their own (the sources are the engine's own files).
if(NOT TARGET lumo_services_under_test)
  set(shell ${PROJECT_SOURCE_DIR}/engine/shell)
  add_library(lumo_services_under_test STATIC
    ${shell}/KeyValueDatabase.cpp ${shell}/KeyValueStoreWriter.cpp ${shell}/KeyValueStore.cpp
    ${shell}/StorageBackend.cpp ${shell}/ServiceTypes.cpp ${shell}/DialogAnswers.cpp
    ${shell}/NativeUtils.cpp ${shell}/LumoFileUtils.cpp ${shell}/LumoTranslation.cpp
    ${shell}/PathResolver.cpp)
  target_include_directories(lumo_services_under_test PUBLIC ${shell})
  target_link_libraries(lumo_services_under_test PUBLIC lumo_kit
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Widgets Qt6::Sql)
  set_target_properties(lumo_services_under_test PROPERTIES AUTOMOC ON)
  lumo_warnings(lumo_services_under_test)
  # The engine's generated resource list of ":/qml/Lumo" (register with Q_INIT_RESOURCE(lumo_qml)).
  qt_add_resources(services_qml_rcc ${PROJECT_BINARY_DIR}/engine/lumo_qml.qrc OPTIONS -name lumo_qml)
  target_sources(lumo_services_under_test PRIVATE ${services_qml_rcc})
endif()
