# Included by CTest after the discovered tests of PluvoCoreTests: every test of a suite whose name
# begins with "RealBinary" waits for the fetch of the real macOS binaries.
foreach(test IN LISTS PluvoCoreTests_TESTS)
    if(test MATCHES "(^|/)RealBinary")
        set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED RealBinaries)
    endif()
endforeach()
