# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build when asked for.
# The vptr check is left out: pages and front-end code reach the page tables through headers
# whose type information lives in the top library, which a unit-test program of a lower folder
# does not link.
if(TIDEWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()
