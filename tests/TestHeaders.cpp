// The suites share the headers precompiled with this empty unit; see tests/CMakeLists.txt.
