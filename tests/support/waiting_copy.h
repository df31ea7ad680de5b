#pragma once
// A test program started with this variable set only waits to be ended: a copy of it stands for
// a process of another program, or of a copy of this one, that holds something the test needs
// held (support/test_main.cpp).
inline constexpr char kOnlyWaitVariable[] = "LOTTO3D_TEST_ONLY_WAIT";
