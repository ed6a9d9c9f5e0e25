#include "imaging/LibraryThreads.h"

#include "imaging/VipsSupport.h"

namespace varave {

int LibraryThreadsPerPicture() {
    vipssupport::StartVips("varave");
    return vips_concurrency_get();
}

void SetLibraryThreadsPerPicture(int threads) {
    // Started first: starting the library would reset the number.
    vipssupport::StartVips("varave");
    vips_concurrency_set(threads > 0 ? threads : 0);
}

} // namespace varave
