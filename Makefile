# The two commands of the README: `make run` builds and starts the programs, `make test` builds
# and runs every test. Both install missing Debian packages first.
.PHONY: test run run-editor build bench format package

JOBS := $(shell nproc)
MAKEFLAGS += --no-print-directory

test:
	scripts/test.sh

build:
	scripts/install-deps.sh
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build
	cd examples && ../build/dev/runner/OrvikViewer

run-editor: build
	cd examples && ../build/dev/editor/OrvikConstructor

# The Debian package of both programs, from the dev build: build/dev/orvik_*.deb.
package: build
	cmake --build --preset dev --target package

bench: build
	scripts/bench.sh

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')
