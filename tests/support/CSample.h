// A C definition like the shipped one and a page of C code repeated to a size, for the tests
// and the benchmarks of the text view.
#pragma once

#include "syntax/Syntax.h"

#include <cstddef>
#include <string>

CSyntax SampleCSyntax();
std::string SampleCText(size_t size);
// The page repeated until the text holds at least size bytes.
std::string RepeatedPage(const char* page, size_t size);
