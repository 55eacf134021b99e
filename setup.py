"""Builds the wheel of the Python module wxlm.

The module is the CMake target wxlm_python, built here by CMake from the
sources its CMakeLists.txt names, so there is one list of sources for the
wheel, the Debian package and the tests. Without Qt: the wheel's build
leaves the desktop program out.

WXLM_CMAKE_BUILD_DIR names a CMake build folder to take the module from:
one already configured is only brought up to date (its own choices are
kept), a new one is configured for the wheel. Without it the module is
built in build/python-wheel/cmake.
"""

import os
import re
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    """The version of project() in CMakeLists.txt, which the programs, the
    Debian packages and wxlm.__version__ take too."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"^project\(\s*wxlm\s+VERSION\s+([0-9][0-9.]*)\b", text, re.MULTILINE)
    if not found:
        sys.exit("CMakeLists.txt has no project(wxlm VERSION ...) to take the version from")
    return found.group(1)


def work_dir():
    cmake_dir = os.environ.get("WXLM_CMAKE_BUILD_DIR")
    if cmake_dir:
        return Path(cmake_dir).resolve() / "python-wheel"
    return ROOT / "build" / "python-wheel"


class CMakeBuildExt(build_ext):
    """Builds wxlm_python with CMake and puts the module where the wheel
    takes it from."""

    def run(self):
        cmake = shutil.which("cmake")
        if not cmake:
            sys.exit("cmake is needed to build the module (scripts/install-deps installs it)")
        given = os.environ.get("WXLM_CMAKE_BUILD_DIR")
        build_dir = Path(given).resolve() if given else work_dir() / "cmake"
        if not (build_dir / "CMakeCache.txt").exists():
            self.configure(cmake, build_dir)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            [cmake, "--build", str(build_dir), "--target", "wxlm_python", "-j", jobs],
            check=True,
        )
        suffix = sysconfig.get_config_var("EXT_SUFFIX")
        built = build_dir / "python" / ("wxlm" + suffix)
        if not built.is_file():
            # A folder configured for another Python names the module for
            # that one; this interpreter could not load it.
            sys.exit(f"{built} was not built: is {build_dir} configured for {sys.executable}?")
        for ext in self.extensions:
            target = Path(self.get_ext_fullpath(ext.name))
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(built, target)
        # The module's types, as the stub-only package wxlm-stubs: a
        # single-file extension module is no package that could hold a
        # py.typed, and type checkers look for NAME-stubs beside it.
        stubs = Path(self.build_lib) / "wxlm-stubs"
        stubs.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(ROOT / "python" / "wxlm.pyi", stubs / "__init__.pyi")
        shutil.copyfile(ROOT / "python" / "py.typed", stubs / "py.typed")

    def configure(self, cmake, build_dir):
        args = [
            cmake, "-S", str(ROOT), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DWXLM_PYTHON=ON", "-DWXLM_GUI=OFF", "-DWXLM_TESTS=OFF",
            "-DWXLM_BENCH=OFF", "-DWXLM_MAN=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            args += ["-G", "Ninja"]
        if shutil.which("ccache"):
            args += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        subprocess.run(args, check=True)


work = work_dir()
work.mkdir(parents=True, exist_ok=True)
setup(
    version=project_version(),
    ext_modules=[Extension("wxlm", sources=[])],
    # Nothing but the module and its types: no search for packages in the
    # source tree (src/ holds C++, not Python).
    packages=[],
    py_modules=[],
    cmdclass={"build_ext": CMakeBuildExt},
    # setuptools' own scratch files go beside the module's build, not into
    # the source tree.
    options={
        "build": {"build_base": str(work / "setuptools")},
        "egg_info": {"egg_base": str(work)},
    },
    zip_safe=False,
)
