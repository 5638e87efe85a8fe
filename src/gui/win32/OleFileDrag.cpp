/*
 * Runs a drag of one file with OLE. dragFileWithOle creates a FileDataObject and a
 * ButtonDropSource and hands both to DoDragDrop. Each GetData call builds a fresh CF_HDROP block.
 * The drop source watches the mouse buttons to decide between continuing, dropping and cancelling.
 * Both objects get their reference counting from ComObject: the count starts at 1 and the object
 * deletes itself at 0, so the creator's single Release after the drag balances the construction.
 * The effect the receiver reports becomes kMoved, kCopied or kNone.
 */
#include "gui/win32/OleFileDrag.h"

#include "gui/win32/Gdiplus.h"

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>

namespace bz::gui::win32 {

namespace {

// The one format offered: a file list in global memory.
FORMATETC hdropFormat() {
    // The fields are: the file-list clipboard format, no target device, the content aspect, lindex
    // -1 for the whole data, and global memory as the medium.
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The reference count and interface query shared by our COM objects: one
// interface besides IUnknown; the object deletes itself at count 0.
template <typename Interface> class ComObject : public Interface {
  public:
    explicit ComObject(REFIID iid) : iid_(iid) {}

    // Both IUnknown and the single interface give back the same pointer. That pointer carries a
    // new reference for the caller, hence the AddRef.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decrement is atomic, so concurrent AddRef and Release calls cannot lose a count. The
        // local copy is returned because after delete this no member can be read.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

  protected:
    // The destructor is protected, so only Release's delete this destroys these objects. It is
    // virtual, so the derived class's members are destroyed too.
    virtual ~ComObject() = default;

  private:
    const IID iid_;
    // The count starts at 1, which is the creator's reference, so new needs no AddRef after it.
    std::atomic<ULONG> references_{1};
};

class FileDataObject : public ComObject<IDataObject> {
  public:
    explicit FileDataObject(std::string path)
        : ComObject(IID_IDataObject), path_(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr)
            return E_INVALIDARG;
        // GetData repeats QueryGetData's checks, so a format that is not offered gets the same
        // error code from both.
        HRESULT offered = QueryGetData(format);
        if (offered != S_OK)
            return offered;
        // A new block is built on each call. With pUnkForRelease null, the receiver frees it when
        // it releases the medium.
        HGLOBAL block = static_cast<HGLOBAL>(makeDropFilesBlock(path_));
        if (block == nullptr)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr)
            return E_INVALIDARG;
        if (format->cfFormat != CF_HDROP)
            return DV_E_FORMATETC;
        // tymed is a mask of the media the caller accepts. Any mask that includes global memory is
        // enough.
        if ((format->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr)
            out->ptd = nullptr;
        // This answer tells the caller that its format is already canonical.
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC format = hdropFormat();
        // Builds a shell enumerator over the single format.
        return SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    std::string path_;
};

class ButtonDropSource : public ComObject<IDropSource> {
  public:
    explicit ButtonDropSource(DWORD button) : ComObject(IID_IDropSource), button_(button) {}
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape)
            return DRAGDROP_S_CANCEL;
        // The other mouse button cancels; releasing ours drops.
        const DWORD others = (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON) & ~button_;
        // Example with button_ = MK_LBUTTON. The others mask is right|middle, so keys holding the
        // right button cancel. Keys without the left button drop. Otherwise the drag goes on with
        // S_OK.
        if ((keys & others) != 0)
            return DRAGDROP_S_CANCEL;
        if ((keys & button_) == 0)
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    // The system shows its standard drag cursors.
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  private:
    DWORD button_;
};

} // namespace

void* makeDropFilesBlock(const std::string& path) {
    const std::wstring wide = widen(path);
    // Header, the path, its terminating zero and the list's closing zero.
    const SIZE_T bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    // GMEM_ZEROINIT supplies both closing zeros, so memcpy copies only the characters. Example: a
    // 4-character path takes sizeof(DROPFILES) + 12 bytes, and its last 4 bytes stay zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (block == nullptr)
        return nullptr;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    if (drop == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    // The list starts right after the header. fWide marks it as UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<unsigned char*>(drop) + sizeof(DROPFILES), wide.c_str(),
                wide.size() * sizeof(wchar_t));
    // The block must be unlocked before it is handed over, because a movable block is only locked
    // while it is being written.
    GlobalUnlock(block);
    return block;
}

DragResult dragFileWithOle(const std::string& path, Buttons buttons) {
    // Hosts have usually set up OLE on their window thread already; then
    // this only counts up and down again.
    HRESULT ole = OleInitialize(nullptr);
    // A call on a thread where OLE is already initialised also succeeds. Every success is paired
    // with the OleUninitialize below.
    if (FAILED(ole))
        return DragResult::kNone;
    // Right takes precedence over middle, and middle over left. Example: left and right held
    // together means the right button drives the drag.
    const DWORD button = (buttons & kRButton) != 0   ? MK_RBUTTON
                         : (buttons & kMButton) != 0 ? MK_MBUTTON
                                                     : MK_LBUTTON;
    auto* data = new FileDataObject(path);
    auto* source = new ButtonDropSource(button);
    DWORD effect = DROPEFFECT_NONE;
    // All three effects are allowed, and the receiver's choice is written to effect.
    HRESULT done =
        DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    // DoDragDrop has returned. These calls drop the construction references, which deletes each
    // object unless OLE or the receiver still holds a reference.
    source->Release();
    data->Release();
    OleUninitialize();
    // A cancel or a failure of the drag means nothing happened.
    if (done != DRAGDROP_S_DROP)
        return DragResult::kNone;
    // Move is checked first, so an effect that includes the move bit reports kMoved.
    if ((effect & DROPEFFECT_MOVE) != 0)
        return DragResult::kMoved;
    if ((effect & (DROPEFFECT_COPY | DROPEFFECT_LINK)) != 0)
        return DragResult::kCopied;
    return DragResult::kNone;
}

} // namespace bz::gui::win32
