# Thin wrapper around CMake; see README.md.
BUILD_DIR ?= build
TSAN_DIR ?= build-tsan
WINDOWS_DIR ?= build-windows
WINDOWS_TEST_DIR ?= build-windows-test
ASAN_DIR ?= build-asan
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)
# The cross-built libraries and tools of the Windows build (scripts/windows-toolchain.sh).
WINDOWS_TOOLCHAIN ?= $(HOME)/.cache/zarnu-updater/windows-toolchain

# Build options, passed to CMake only when given: make build FIRMWARE_BIN=fw.bin FIRMWARE_NAME=KV526
cmake_option = $(if $(filter undefined,$(origin $(1))),,-D$(1)=$($(1)))
cmake_file_option = $(if $(filter undefined,$(origin $(1))),,-D$(1)=$(abspath $($(1))))
CMAKE_OPTIONS = $(call cmake_option,FIRMWARE_BIN) $(call cmake_option,FIRMWARE_NAME) \
                $(call cmake_option,BOSSAC_EXE)
# Signing of the Windows program: make windows SIGN_CERT=cert.pem SIGN_KEY=key.pem (README.md).
SIGN_OPTIONS = $(call cmake_file_option,SIGN_CERT) $(call cmake_file_option,SIGN_KEY) \
               $(call cmake_option,SIGN_TIMESTAMP_URL)

# Dates inside what is built (the signing time, the copyright year, the package's files): the
# commit's, so that a rebuild of one commit gives the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
export SOURCE_DATE_EPOCH
DIST_DIR ?= dist
REBUILD_DIR ?= build-rebuild

# Tests that touch Tk need an X display; without one they run under a private Xvfb. -noreset: by
# default the server resets whenever its last client leaves, and turns away whoever connects then.
with_display = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

.PHONY: all setup configure build test test-tsan test-as-user asan-build test-asan fuzz demo host-tools windows test-windows windows-toolchain package check-package release check-reproducible test-usb format clean

all: build

setup:
	@bash scripts/bootstrap.sh

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_OPTIONS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && $(with_display) ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-tsan

# The tests of the hand-over between threads, once more under ThreadSanitizer.
test-tsan: setup
	cmake -S . -B $(TSAN_DIR) -G Ninja -DSANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TSAN_DIR) -j $(JOBS) --target tsan_tests
	JOBS=$(JOBS) $(with_display) bash scripts/sanitized_ctest.sh $(TSAN_DIR) -L tsan

# The suite as an ordinary user, in a build of that user's own (run as root; see README.md).
test-as-user: setup
	JOBS=$(JOBS) bash scripts/test_as_user.sh

# A clang build with AddressSanitizer and UndefinedBehaviorSanitizer, fuzz targets included.
asan-build:
	@bash scripts/bootstrap.sh clang-14 libclang-rt-14-dev
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DSANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)

# The whole suite in that build; any sanitizer report fails it.
test-asan: asan-build
	JOBS=$(JOBS) $(with_display) bash scripts/sanitized_ctest.sh $(ASAN_DIR)

# Each fuzz target for FUZZ_SECONDS from its seeds; any report fails it.
fuzz: asan-build
	bash scripts/fuzz.sh $(ASAN_DIR) $(FUZZ_SECONDS)

demo: build
	bash scripts/demo.sh $(BUILD_DIR)

# The Debian package of the shipped program, with the build options of make build.
package: build
	cmake --build $(BUILD_DIR) --target package

# Installs the package (root or sudo), starts the installed program under Xvfb, removes it again.
check-package: package
	bash packaging/check_installed_package.sh $(BUILD_DIR)

# The simulated watch as a USB device in a QEMU guest that runs Debian's own kernel, with the
# package (carrying the sample firmware) installed there; see README.md. Needs root or sudo.
# USB_SCENARIOS="update unplug" runs only those.
test-usb: build
	$(MAKE) --no-print-directory package FIRMWARE_BIN=$(abspath $(BUILD_DIR))/sample-firmware.bin \
	  FIRMWARE_NAME=KV526
	bash tests/usb/run.sh $(BUILD_DIR) $(USB_SCENARIOS)

windows-toolchain:
	@bash scripts/windows-toolchain.sh $(WINDOWS_TOOLCHAIN)

# The Windows program, cross-built; it borrows the build tools of the Linux build in BUILD_DIR.
cross_configure = cmake -S . -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DWINDOWS_TOOLCHAIN_PREFIX=$(WINDOWS_TOOLCHAIN)/prefix -DHOST_BUILD_DIR=$(abspath $(BUILD_DIR))

host-tools: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target host_tools watch-sim close_window

windows: windows-toolchain host-tools
	$(cross_configure) -B $(WINDOWS_DIR) -DBUILD_TESTING=OFF $(CMAKE_OPTIONS) $(SIGN_OPTIONS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Under Wine: the back-ends' unit tests, then the program (carrying the sample firmware) and a
# whole update of the simulated watch by the demo program. Signed with SIGN_CERT and SIGN_KEY, the
# signatures of the program and of the bossac.exe it extracts are checked against SIGN_CERT.
test-windows: windows-toolchain host-tools
	$(cross_configure) -B $(WINDOWS_TEST_DIR) -DBUILD_TESTING=ON \
	  -DFIRMWARE_BIN=$(abspath $(BUILD_DIR))/sample-firmware.bin -DFIRMWARE_NAME=KV526 \
	  $(SIGN_OPTIONS)
	cmake --build $(WINDOWS_TEST_DIR) -j $(JOBS)
	cd $(WINDOWS_TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	bash tests/windows/run.sh $(WINDOWS_TEST_DIR) $(BUILD_DIR) \
	  $(if $(SIGN_CERT),$(abspath $(SIGN_CERT)))

# The shipped files of one firmware, with their checksums: make release FIRMWARE_BIN=fw.bin
# FIRMWARE_NAME=KV526 [SIGN_CERT=... SIGN_KEY=...] puts the .exe, the .deb and SHA256SUMS into
# DIST_DIR.
release:
	@test -n "$(FIRMWARE_BIN)" || \
	  { echo "make release needs FIRMWARE_BIN (and FIRMWARE_NAME)" >&2; exit 2; }
	$(MAKE) --no-print-directory package windows
	rm -rf $(DIST_DIR)
	mkdir -p $(DIST_DIR)
	cp $(WINDOWS_DIR)/zarnu-updater.exe $(BUILD_DIR)/zarnu-updater_*.deb $(DIST_DIR)/
	cd $(DIST_DIR) && sha256sum zarnu-updater.exe zarnu-updater_*.deb >SHA256SUMS
	@cat $(DIST_DIR)/SHA256SUMS

# Builds the release's .exe and .deb once more, in directories of their own, and compares them
# with those in DIST_DIR byte for byte (make release first, with the same options).
check-reproducible:
	bash scripts/check_reproducible.sh $(DIST_DIR) $(REBUILD_DIR) $(abspath $(BUILD_DIR)) \
	  $(WINDOWS_TOOLCHAIN)/prefix $(CMAKE_OPTIONS) $(SIGN_OPTIONS)

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TSAN_DIR) $(ASAN_DIR) $(WINDOWS_DIR) $(WINDOWS_TEST_DIR) $(REBUILD_DIR) \
	  $(DIST_DIR)
