// Writes the four default page templates into a folder, for the installed copy that
// users can pick again after editing their own.
#include <cstdio>

#include "app/DefaultTemplates.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: varave-write-templates FOLDER\n", stderr);
        return 2;
    }
    varave::InstallDefaultTemplates(argv[1]);
    return 0;
}
