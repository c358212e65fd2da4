# Shared build helpers. Every source folder is one static library made of the
# .cpp files it holds; every test folder is one test executable.

set(KQ_WARNINGS -Wall -Wextra)

# kq_folder_library(<target> DEPS <targets...>)
# Builds the .cpp files of the current folder into a static library. A folder
# without sources becomes an interface library so dependants can link it anyway.
function(kq_folder_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE ${KQ_WARNINGS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kq_folder_tests(<target> DEPS <targets...>)
# One GoogleTest executable from the .cpp files of the current test folder,
# registered with CTest. Tests share a main that fixes the environment
# (offscreen platform, temporary XDG folders, captured log, throwing asserts).
function(kq_folder_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} kq_test_support GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE ${KQ_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    KQ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    KQ_SAMPLES_DIR="${CMAKE_SOURCE_DIR}/tests/data/samples")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
