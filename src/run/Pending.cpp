// Per-file actions and page writing that the thumbnail and page modules supply.
#include "run/FileActions.h"
#include "web/ThumbnailPages.h"

#include "core/Numbers.h"

namespace varave {

void MakeThumbnail(Engine &, std::string &, bool, const std::string &) {}
void ConvertToJpg(Engine &, const std::string &, const std::string &) {}
void CaptureVideoFrame(Engine &, const std::string &, const std::string &) {}

std::int32_t PageCountFor(const Engine &engine, std::int32_t imageCount) {
    const std::int32_t perPage = AtLeastOne(engine.Text(TextField::TPerpage));
    if (imageCount <= perPage)
        return 1;
    return (imageCount + perPage - 1) / perPage;
}

void WriteThumbnailPage(Engine &) {}

} // namespace varave
