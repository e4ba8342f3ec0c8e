# Warnings on and clean for every target of ours; sanitizers for the whole tree.
add_compile_options(-Wall -Wextra)
if(TUMBLEPAW_WERROR)
  add_compile_options(-Werror)
endif()
if(TUMBLEPAW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' instrumentation blinds GCC's flow analysis: it reports
  # members of the standard library's own regex automaton as maybe used
  # uninitialized. Such reports stay warnings here; the build without
  # sanitizers still treats them as errors.
  add_compile_options(-Wno-error=maybe-uninitialized)
endif()
