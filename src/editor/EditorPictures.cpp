#include "editor/EditorPictures.h"

#include <boost/weak_ptr.hpp>

#include <mutex>

boost::shared_ptr<const EditorPictures> EditorPictures::shared() {
    static std::mutex mutex;
    static boost::weak_ptr<const EditorPictures> current;
    std::lock_guard<std::mutex> lock(mutex);
    boost::shared_ptr<const EditorPictures> pictures = current.lock();
    if (!pictures) {
        pictures = boost::shared_ptr<const EditorPictures>(new EditorPictures);
        current = pictures;
    }
    return pictures;
}
