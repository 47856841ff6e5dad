# make run   installs what is missing, builds, creates Data/db.edb when absent, starts the program
# make test  the same set-up, then builds and runs every test, then builds the package and tries it installed
# make package  builds the Debian package (build/shuohe-article_*.deb)
# make manual  retakes the manual's pictures from the tests' screenshots (tools/manual-pictures.txt)
BUILD ?= build
BIN := $(BUILD)/bin
JOBS ?= $(shell nproc)
VNC_PORT ?= 5901

.PHONY: run test build deps bench clean manual package

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p $(BIN)/Data $(BIN)/Image $(BIN)/Files
	@tools/start.sh $(BIN)/article $(VNC_PORT)

package: build
	cd $(BUILD) && cpack

# Every test runs on SQLite and on a private PostgreSQL server started for the run. Then
# the package is built, installed, tried as a user and removed (tools/package-test.sh).
test: build
	tools/with-test-server.sh sh -c 'cd $(BUILD) && ctest --output-on-failure -j $(JOBS)'
	$(MAKE) package
	tools/package-test.sh $$(ls -t $(BUILD)/shuohe-article_*.deb | head -1) $(BIN)/package_save_document

manual: build
	tools/manual-pictures.sh $(BUILD)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DARTICLE_BENCH=ON -DARTICLE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS) --target article_bench
	$(BUILD)-bench/bin/article_bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench
