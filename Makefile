# SPDX-License-Identifier: MIT
# Two entry points: `make run` and `make test`. Both install what is missing, then build.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/src/app/kinetra

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# The Debian package, left in $(BUILD_DIR); cpack's DEB generator needs dpkg-shlibdeps and file.
.PHONY: package
package: build
	@command -v dpkg-shlibdeps >/dev/null && command -v file >/dev/null || \
	  { echo "make package needs Debian's dpkg-dev and file (apt-get install dpkg-dev file)" >&2; \
	    exit 1; }
	@rm -f $(BUILD_DIR)/kinetra_*.deb
	@cd $(BUILD_DIR) && cpack -G DEB
