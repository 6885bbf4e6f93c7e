// Program entry: builds the command line from argv and calls the program's WinMain.
#include "platform/win32.h"

#include <string>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    PlatformStartProgram(argc > 0 ? argv[0] : "");
    return WinMain(PlatformProgramInstance(), nullptr, &commandLine[0], SW_SHOWNORMAL);
}
