#include "core/storage/ProjectCryptography.h"

#include "core/base/LocalError.h"
#include "core/base/ReservedBytes.h"
#include "core/storage/AesGcm.h"

#include <algorithm>

namespace pelorin::ProjectCryptography {

namespace {

const ByteView magic = byteView(header);

} // namespace

Bytes seal(ByteView plain, const SymmetricKey& key) {
    if (plain.size() > maximumFileSize - header.size() - AesGcm::overhead) {
        throw LocalError("This project has reached its local storage limit. Export your PDF and "
                         "report before adding more history.");
    }
    Bytes sealed = reservedBytes(magic.size() + plain.size() + AesGcm::overhead);
    sealed.assign(magic.begin(), magic.end());
    AesGcm::sealTo(plain, key, magic, AesGcm::appendTo(sealed));
    return sealed;
}

Bytes open(ByteView sealed, const SymmetricKey& key) {
    if (sealed.size() < magic.size() || sealed.size() > maximumFileSize ||
        !std::equal(magic.begin(), magic.end(), sealed.begin())) {
        throw LocalError("This is not a supported encrypted project.");
    }
    auto plain = AesGcm::open(sealed.subspan(magic.size()), key, magic);
    if (!plain) {
        throw LocalError("This project could not be decrypted. It needs the original computer's "
                         "keyring and an intact project file.");
    }
    return std::move(*plain);
}

} // namespace pelorin::ProjectCryptography
