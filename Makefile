# Rabenwort 2.0 – the two everyday commands are `make run` and `make test`.
SHELL := /bin/bash

.PHONY: run dev build web test bench deb windows assets clean

## Build everything and start the game.
run: build
	./build/release/host/rabenwort2

## Build the UI into web-dist/ and the desktop host (which embeds web-dist/).
build:
	@bash scripts/setup.sh build runtime
	@bash scripts/build.sh

## The UI from the Vite dev server (live reload) in a development build of the host.
dev:
	@bash scripts/dev.sh

web:
	@bash scripts/setup.sh
	npm run build

## Run every test of the project; exits non-zero on any failure.
test:
	@bash scripts/test.sh

bench:
	@bash scripts/bench.sh

deb:
	@bash scripts/deb.sh

## The Windows program and its installer in build/windows/ (cross-built with MinGW-w64).
windows:
	@bash scripts/setup.sh build windows
	@bash scripts/windows.sh

## Regenerate artwork, icons and sounds from their sources.
assets:
	@bash scripts/setup.sh assets
	@bash assets/src/make-assets.sh

clean:
	rm -rf build web-dist
