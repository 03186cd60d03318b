# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the build: the asan preset
# (cmake --preset asan, or ./build.sh asan, which also runs the tests), or -DQUORVALE_SANITIZE=ON (Options.cmake).
if(QUORVALE_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "QUORVALE_SANITIZE needs GCC or Clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
