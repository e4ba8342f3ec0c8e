# Warnings on and clean for every target of ours; sanitizers for the whole tree.
add_compile_options(-Wall -Wextra)
if(TUMBLEPAW_WERROR)
  add_compile_options(-Werror)
endif()
if(TUMBLEPAW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
