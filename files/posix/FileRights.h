#pragma once

#include <sys/stat.h>

namespace kerbo::detail {

// Gives the new file `to` the owner and group of the file it replaces;
// false (errno set) where either cannot be kept: the new file must then not
// take the old one's place, or the file would change hands.
bool TakeOverOwner(int to, const struct stat& old);

// Gives `to` the rights, extended attributes and ACLs of the replaced file
// `from`, as far as we may set them (security.* and trusted.* need
// privileges). The set-user-ID and set-group-ID bits stay only where root
// saves, as the kernel keeps them only for a writer that may set them.
void TakeOverRights(int from, int to, const struct stat& old);

} // namespace kerbo::detail
