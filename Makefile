# The commands of the README.
#   make run    build Quendrix.exe (x86_64) and start it under Wine
#   make test   build all three configurations and run every test
#   make bench  build the benchmarks and both release programs, run the benchmarks under Wine and print one
#               table (by hand only: its figures depend on the machine and how busy it is)
.PHONY: run test bench deps

deps:
	@tools/install-deps.sh

run: deps
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target Quendrix quendrix_probe
	tools/run.sh build/win64/app/Quendrix.exe build/win64/tests/e2e/quendrix_probe.exe

test: deps
	cmake --preset native >/dev/null
	cmake --build --preset native
	ctest --preset native
	cmake --preset win32 >/dev/null
	cmake --build --preset win32
	cmake --preset win64 >/dev/null
	cmake --build --preset win64
	ctest --preset win64

bench: deps
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target benchmarks
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 --target Quendrix
	python3 tests/bench/bench.py
