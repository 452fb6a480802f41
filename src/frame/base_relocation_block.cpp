// base_relocation_block.cpp: one base relocation block with nothing to fix up, so that the
// Windows DLL carries a base relocation directory and the loader may move it (address space
// layout randomisation). The code holds no absolute address, so the linker writes no block of
// its own and, without this one, leaves the directory empty: Windows then keeps an image at its
// preferred base whatever its DYNAMIC_BASE flag says.
// The block covers the page of the .reloc section itself (an RVA the linker fills in, always
// page-aligned: the block is first in that section) and holds two IMAGE_REL_BASED_ABSOLUTE
// entries, the type that linkers use to pad blocks and that the loader skips: 8 bytes of header
// and 4 of entries, a multiple of 4 as every block must be. Blocks the linker makes for any
// absolute address follow it in the same section.
#if defined(_WIN32)

// GCC writes file-scope asm ahead of every function, in .text, and carries on there after it
// without saying so: the block ends by going back to .text.
asm(".section .reloc, \"dr\"\n"
    "vk38if_base_relocation_block:\n"
    "  .rva vk38if_base_relocation_block\n"  // VirtualAddress: the page's RVA
    "  .long 12\n"                           // SizeOfBlock, header included
    "  .short 0, 0\n"                        // IMAGE_REL_BASED_ABSOLUTE (type 0), offset 0
    ".text\n");

#endif
