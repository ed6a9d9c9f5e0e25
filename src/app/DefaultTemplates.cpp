#include "app/DefaultTemplates.h"

#include <fstream>
#include <sys/stat.h>

namespace varave {

namespace {

struct DefaultTemplate {
    const char *fileName;
    const char *text;
};

constexpr DefaultTemplate kTemplates[] = {
    {"header.html", "<HTML>\r\n<HEAD>\r\n<TITLE>Picture Gallery</TITLE>\r\n</HEAD>\r\n"
                    "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">\r\n"},
    {"footer.html", "\r\n</BODY>\r\n</HTML>"},
    {"pagelinks.html", "<CENTER><FONT FACE=\"Arial\" SIZE=\"2\"><A HREF=\"#BACKPAGE#\">Back</A>"
                       " | <A HREF=\"#MAINPAGE#\">Index</A> | <A HREF=\"#NEXTPAGE#\">Next</A>"
                       "</FONT></CENTER><BR>\r\n"},
    {"tablecode.html",
     "<TABLE BORDER=\"0\" CELLPADDING=\"5\" CELLSPACING=\"5\" ALIGN=\"Center\">\r\n"},
};

bool Exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

void InstallDefaultTemplates(const std::string &programDir) {
    for (const auto &t : kTemplates) {
        const std::string path = programDir + "/" + t.fileName;
        if (Exists(path))
            continue;
        std::ofstream out(path, std::ios::binary);
        out << t.text;
    }
}

} // namespace varave
