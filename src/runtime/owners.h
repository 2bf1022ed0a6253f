#pragma once
// Who the owner of a file or folder is to this process, as the user database says: a member of
// a group, or the sole user of a group of its own. The programs judge by it both what they read
// (a file that counts) and where they write (a link on the way that counts).
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// One user of the user database, as the group rule reads it.
struct UserEntry {
    std::string name;
    uid_t uid = 0;
    gid_t primary_group = 0;
};

// Whether `group` is the private group of `owner`: it is the owner's primary group, no other
// user of `users` (the whole user database) has it as primary group, and its list of members
// (`members`) names nobody but the owner. Such a group may write the owner's files and
// folders without making them another user's.
bool owners_private_group(uid_t owner, gid_t group, const std::vector<std::string>& members,
                          const std::vector<UserEntry>& users);

// The user database the rules read: a user by number (nullopt: unknown here) and the names a
// group's entry lists as members. Empty functions read the system's (files, LDAP ...).
struct UserDatabase {
    std::function<std::optional<UserEntry>(uid_t)> user;
    std::function<std::vector<std::string>(gid_t)> members;
};
// Puts another user database in place (a test's own; an empty one is the system's again) and
// gives the one that was.
UserDatabase set_user_database(UserDatabase database);

// A user by number; nullopt when the user database does not know it.
std::optional<UserEntry> user_entry(uid_t uid);

// The group's name for a box, its number where the user database does not know it.
std::string group_name(gid_t gid);

// Whether `owner` is a member of `group`: it is the user's primary group, or the group's
// entry names the user.
bool owner_in_group(uid_t owner, gid_t group);

// Whether the owner of the file or folder `st` counts as a member of `group` where that group
// is an office's: a member (owner_in_group), or a user the database no longer knows (removed)
// whose entry has the group. Only members make entries of the office's group (its folders are
// setgid, and nobody else may give a file that group): such an entry is a member's who left.
bool members_entry(const struct stat& st, gid_t group);

// Whether the group named by the inode may write it without the file or folder being another
// user's: only its owner's own private group may (the system's user database is read).
bool group_is_owners(const struct stat& st);

// Whether nobody but the folder's owner can make, rename or remove names in the folder: neither
// others nor its group may write it, unless the group is the owner's own (group_is_owners). A
// sticky folder others may write is not one: there they add names of their own, or move in
// under a new name a file of the owner's from a folder they may write.
bool only_owner_names_in(const struct stat& folder);

} // namespace rt
