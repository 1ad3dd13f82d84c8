#pragma once

// Internal to lrf_db: Firebird's C++ interface. Its status dispatchers, once inlined, trip
// GCC's null-dereference analysis inside the header itself; the pragma keeps that out of our
// warning-free build without hiding anything in our own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <firebird/Interface.h>
#pragma GCC diagnostic pop
