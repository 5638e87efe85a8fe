/*
 * Hands out one picture set per scale, shared while any holder keeps it and decoded anew once all
 * let go.
 */
#include "editor/EditorPictures.h"

#include <boost/weak_ptr.hpp>

#include <mutex>

boost::shared_ptr<const EditorPictures> EditorPictures::shared(int scale) {
    scale = scale >= 2 ? 2 : 1;
    static std::mutex mutex;
    static boost::weak_ptr<const EditorPictures> current[2];
    std::lock_guard<std::mutex> lock(mutex);
    boost::shared_ptr<const EditorPictures> pictures = current[scale - 1].lock();
    if (!pictures) {
        // Decoding under the lock keeps two callers from decoding the same scale twice.
        pictures = boost::shared_ptr<const EditorPictures>(new EditorPictures(scale));
        current[scale - 1] = pictures;
    }
    return pictures;
}
