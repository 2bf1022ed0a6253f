/*
 * Decides how a file's owner relates to a group by reading a user database: a replacement set
 * through set_user_database, or the system's through getpwuid_r, getgrgid_r and getpwent_r
 * wherever the replacement's function is empty. user_entry and group_members choose between the
 * two, and owner_in_group and members_entry build on them. group_is_owners always reads the
 * system's database in full, and only_owner_names_in uses it to judge a folder's write bits.
 */
#include "runtime/owners.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace rt {

namespace {

UserDatabase& user_database()
{
    // One database per process, shared by every lookup; set_user_database swaps its contents in
    // place.
    static UserDatabase database;
    return database;
}

// The system's entry of a user; nullopt when the user database does not know it.
std::optional<UserEntry> system_user(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error = 0;
    // The buffer starts at 16 KiB and doubles on each ERANGE (32 KiB, 64 KiB ...) until it reaches
    // 16 MiB; an entry that still does not fit gives nullopt.
    while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (std::size_t{1} << 24))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr)
        return std::nullopt;
    return UserEntry{entry.pw_name, entry.pw_uid, entry.pw_gid};
}

// The system's group entry: its name and members; false when the group is unknown.
bool system_group(gid_t gid, std::string& name, std::vector<std::string>& members)
{
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (std::size_t{1} << 24))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr)
        return false;
    name = entry.gr_name;
    // gr_mem is a null-terminated array; a null array is read as no members.
    for (char** member = entry.gr_mem; member && *member; ++member)
        members.emplace_back(*member);
    return true;
}

std::vector<std::string> group_members(gid_t gid)
{
    const UserDatabase& db = user_database();
    if (db.members)
        return db.members(gid);
    std::string name;
    std::vector<std::string> members;
    // An unknown group is not told apart here: it gives an empty member list.
    system_group(gid, name, members);
    return members;
}

// The group's members and the whole user database as the system's user database (files,
// LDAP ...) gives them; false when the group is unknown.
bool read_group_facts(gid_t group, std::vector<std::string>& members, std::vector<UserEntry>& users)
{
    std::string name;
    if (!system_group(group, name, members))
        return false;
    std::vector<char> buffer(16384);
    struct passwd user {};
    struct passwd* next = nullptr;
    int error = 0;
    ::setpwent();
    for (;;) {
        error = ::getpwent_r(&user, buffer.data(), buffer.size(), &next);
        if (error == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // The end of the listing comes as a null entry, with error 0 or ENOENT; any other error
        // stops the loop early.
        if (error != 0 || next == nullptr)
            break;
        users.push_back({user.pw_name, user.pw_uid, user.pw_gid});
    }
    ::endpwent();
    // ERANGE past the 16 MiB cap, or any other failure, makes the gathered facts unusable.
    return error == 0 || error == ENOENT;
}

} // namespace

bool owners_private_group(uid_t owner, gid_t group, const std::vector<std::string>& members,
                          const std::vector<UserEntry>& users)
{
    bool owners_primary = false;
    // The owner may have several entries, and any one with `group` as primary is enough; another
    // uid with that primary group refuses at once, e.g. uid 1001 with primary group 1000 when 1000
    // is the owner's.
    for (const UserEntry& user : users) {
        if (user.uid == owner)
            owners_primary = owners_primary || user.primary_group == group;
        else if (user.primary_group == group)
            return false;
    }
    const auto is_owner = [&](const std::string& name) {
        return std::any_of(users.begin(), users.end(),
                           [&](const UserEntry& user) { return user.uid == owner && user.name == name; });
    };
    // An empty member list passes; each listed name must be an entry name carrying the owner's
    // uid.
    return owners_primary && std::all_of(members.begin(), members.end(), is_owner);
}

UserDatabase set_user_database(UserDatabase database)
{
    return std::exchange(user_database(), std::move(database));
}

std::optional<UserEntry> user_entry(uid_t uid)
{
    const UserDatabase& db = user_database();
    return db.user ? db.user(uid) : system_user(uid);
}

std::string group_name(gid_t gid)
{
    const UserDatabase& db = user_database();
    std::string name;
    std::vector<std::string> members;
    // With a replacement members function set, the name is never looked up, so the number is
    // given, e.g. "1005".
    if (!db.members && system_group(gid, name, members))
        return name;
    return std::to_string(gid);
}

bool owner_in_group(uid_t owner, gid_t group)
{
    const std::optional<UserEntry> user = user_entry(owner);
    if (!user)
        return false;
    // The primary group counts without reading the group's entry.
    if (user->primary_group == group)
        return true;
    const std::vector<std::string> members = group_members(group);
    return std::find(members.begin(), members.end(), user->name) != members.end();
}

bool members_entry(const struct stat& st, gid_t group)
{
    // For a removed user only the inode's own group can match.
    if (!user_entry(st.st_uid))
        return st.st_gid == group;
    return owner_in_group(st.st_uid, group);
}

bool group_is_owners(const struct stat& st)
{
    std::vector<std::string> members;
    std::vector<UserEntry> users;
    return read_group_facts(st.st_gid, members, users) && owners_private_group(st.st_uid, st.st_gid, members, users);
}

bool only_owner_names_in(const struct stat& folder)
{
    // Write by others refuses even on a sticky folder.
    if (folder.st_mode & S_IWOTH)
        return false;
    return !(folder.st_mode & S_IWGRP) || group_is_owners(folder);
}

} // namespace rt
