// A program that asks the facade for its load status and prints it, one "key=value" line each
// for the problem, the file, the reason and the sentence for people. Run as a child process by the
// tests, so that a library that kills its loader shows as a crash of this program rather than of
// the test.

#include <cstdio>

#include "facade/YRDccLoadStatus.h"

int main() {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    std::printf("problem=%d\nfile=%s\nreason=%s\ndescribe=%s\n",
                static_cast<int>(status.m_nProblem), status.m_File.c_str(), status.m_Reason.c_str(),
                status.Describe().c_str());
    return 0;
}
