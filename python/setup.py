"""Tags the wheel py3-none-<platform>: pure Python, but carrying the native library, so it
installs on one platform only. The platform comes from bdist_wheel's plat_name (setup.cfg)."""
from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel


class WithNativeLibrary(Distribution):
    """Installs the package into platlib at the wheel's root, like a package with an extension."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    def get_tag(self):
        return "py3", "none", super().get_tag()[2]


setup(distclass=WithNativeLibrary, cmdclass={"bdist_wheel": PlatformWheel})
