// Builds the tests' shared precompiled header; holds no tests of its own.
