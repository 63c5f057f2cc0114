// Which files lie on network mounts: the mount table's longest matching
// mount point decides, by its file system type.
#include "platform/network_mounts.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

// Hands IsOnNetworkMount a made-up mount table as text, so that the cases need no such mounts on
// the machine.
TEST(NetworkMounts, NetworkKindsAndTheLongestMountPointDecide)
{
    // /mnt/nfs/local is ext4 inside an nfs4 mount, and the longer match wins. /mnt/nfsx only
    // shares letters with /mnt/nfs, so "/" decides. Mount tables write a blank as octal \040, and
    // "/mnt/smb/../x.qzw" really lies in /mnt.
    const std::string table = "/dev/vda / ext4 rw 0 0\n"
                              "server:/export /mnt/nfs nfs4 rw 0 0\n"
                              "//host/share /mnt/smb cifs rw 0 0\n"
                              "me@host:/home /mnt/ssh fuse.sshfs rw 0 0\n"
                              "/dev/vdb /mnt/nfs/local ext4 rw 0 0\n"
                              "//host/x /mnt/with\\040blank cifs rw 0 0\n";
    struct TCase {
        const char* Path;
        bool Network;
    } cases[] = {{"/home/a.qzw", false},          {"/mnt/nfs/a.qzw", true},        {"/mnt/smb/b/c.qzw", true},
                 {"/mnt/ssh/a.qzw", true},         {"/mnt/nfs/local/a.qzw", false}, {"/mnt/nfsx/a.qzw", false},
                 {"/mnt/with blank/a.qzw", true}, {"/mnt/smb/../x.qzw", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(platform::IsOnNetworkMount(c.Path, table), c.Network) << c.Path;
}
