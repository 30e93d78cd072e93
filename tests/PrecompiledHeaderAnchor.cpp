// The one source of lumo_test_pch: the target exists only to build the precompiled Qt headers that
// the engine's tests reuse, so it compiles nothing of its own.
