# Installs Lunetta into a prefix inside the build tree, then builds and runs a tiny consumer
# against it: with find_package (CMake) and with pkg-config. Also checks that the installed
# demo and Designer plugin find liblunetta in the prefix on their own.
#
# cmake -DLUNETTA_BUILD_DIR=... -DWORK_DIR=... -DCONSUMER_SOURCE=... -DLIBDIR=... -DBINDIR=...
#       -DPLUGIN_DIR=... -DCXX=... -DGENERATOR=... [-DMAKE_PROGRAM=...] [-DPKG_CONFIG=...]
#       -P consumer_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var LUNETTA_BUILD_DIR WORK_DIR CONSUMER_SOURCE LIBDIR BINDIR CXX GENERATOR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "consumer test: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${result}): ${line}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Only the test's own work folder is cleared.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

message(STATUS "Installing into ${prefix}")
run(${CMAKE_COMMAND} --install "${LUNETTA_BUILD_DIR}" --prefix "${prefix}" --component Lunetta)
foreach(file "${LIBDIR}/cmake/Lunetta/LunettaConfig.cmake"
             "${LIBDIR}/cmake/Lunetta/LunettaConfigVersion.cmake"
             "${LIBDIR}/pkgconfig/lunetta.pc" "${LIBDIR}/liblunetta.so.1"
             "include/lunetta/oculon.h" "include/lunetta/version.h")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed programs find the library in the prefix through their run paths.
set(installed "${prefix}/${BINDIR}/lunetta-demo")
if(DEFINED PLUGIN_DIR AND EXISTS "${prefix}/${PLUGIN_DIR}/liblunettaplugin.so")
  list(APPEND installed "${prefix}/${PLUGIN_DIR}/liblunettaplugin.so")
endif()
foreach(binary IN LISTS installed)
  run(ldd "${binary}")
  if(NOT run_output MATCHES "liblunetta\\.so\\.1 => ${prefix}/")
    message(FATAL_ERROR "${binary} does not find liblunetta in the prefix:\n${run_output}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${prefix}/${BINDIR}/lunetta-demo"
    --quit-after 0)

message(STATUS "Building the consumer with find_package(Lunetta)")
set(generator_args -G "${GENERATOR}")
if(DEFINED MAKE_PROGRAM AND NOT MAKE_PROGRAM STREQUAL "")
  list(APPEND generator_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_SOURCE}" -B "${WORK_DIR}/cmake-build" ${generator_args}
    "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=${prefix}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/cmake-build")
foreach(program consumer consumer-form)
  run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${WORK_DIR}/cmake-build/${program}")
  message(STATUS "${run_output}")
endforeach()

if(DEFINED PKG_CONFIG AND EXISTS "${PKG_CONFIG}")
  message(STATUS "Building the consumer with pkg-config")
  set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
  run("${PKG_CONFIG}" --modversion lunetta)
  run("${PKG_CONFIG}" --cflags --libs lunetta)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run("${PKG_CONFIG}" --variable=libdir lunetta)
  string(STRIP "${run_output}" libdir)
  file(REAL_PATH "${libdir}" libdir)
  run("${CXX}" -std=c++17 -fPIC "${CONSUMER_SOURCE}/main.cpp" ${flags} "-Wl,-rpath,${libdir}"
      -o "${WORK_DIR}/consumer-pkg-config")
  run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${WORK_DIR}/consumer-pkg-config")
  message(STATUS "${run_output}")
else()
  message(STATUS "pkg-config not found: the pkg-config build is skipped")
endif()
