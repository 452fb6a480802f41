"""Tags the wheel for what it carries: cp311-abi3-<platform> with the extension module
vk38if/_native.abi3.so or, for Windows, vk38if/_native.pyd (CPython's stable ABI from 3.11
on), else py3-none-<platform>: pure
Python, but carrying the native library, so it installs on one platform only. The platform
comes from bdist_wheel's plat_name (setup.cfg)."""
import os

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel

EXTENSION = any(os.path.isfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "vk38if",
                                            name)) for name in ("_native.abi3.so", "_native.pyd"))


class WithNativeLibrary(Distribution):
    """Installs the package into platlib at the wheel's root, like a package with an extension."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    def get_tag(self):
        platform = super().get_tag()[2]
        return ("cp311", "abi3", platform) if EXTENSION else ("py3", "none", platform)


setup(distclass=WithNativeLibrary, cmdclass={"bdist_wheel": PlatformWheel})
