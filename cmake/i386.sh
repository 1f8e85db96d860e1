# Sourced by install-deps.sh and run-wine32.sh: whether this machine runs
# 32-bit (i386) Linux programs, and whether it does so through an emulator.

# The first 20 bytes of an i386 ELF executable, and the mask that the
# binfmt_misc handler for them uses (class, data, version and type bytes vary).
I386_ELF_MAGIC=7f454c4601010100000000000000000002000300
I386_ELF_MASK=fffffffffffefe00fffffffffffffffffeffffff

# Hex digits as binfmt_misc's register file takes them: \x7f\x45...
i386_escaped() {
    sed 's/../\\x&/g' <<<"$1"
}

# A 96-byte i386 Linux program that only exits with status 42 (ELF header,
# one loadable segment, then mov eax,1; mov ebx,42; int 0x80).
write_i386_probe() {
    printf "$(i386_escaped "$I386_ELF_MAGIC")"                          # 32-bit, little-endian, executable, i386
    printf '\x01\x00\x00\x00'                                            # version 1
    printf '\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00'          # entry, program headers at 52, no sections
    printf '\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'  # flags, sizes, one program header
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'  # PT_LOAD of the whole file
    printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'  # 96 bytes, read + execute
    printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'                  # exit(42)
}

# Runs the probe; sets probe_output to what it printed and returns 0 when it ran.
probe_i386() {
    local dir out rc=0
    dir=$(mktemp -d)
    write_i386_probe >"$dir/probe"
    chmod +x "$dir/probe"
    out=$("$dir/probe" 2>&1) || rc=$?
    rm -rf "$dir"
    probe_output=$out
    [ "$rc" -eq 42 ]
}

# Whether a binfmt_misc entry (a file) handles i386 ELF files. The kernel may
# show the magic already masked, so the masked bytes may read 00.
i386_entry_matches() {
    grep -qsE "^magic ${I386_ELF_MAGIC:0:10}0[01]0[01]${I386_ELF_MAGIC:14}" "$1"
}

# The binfmt_misc entry that already handles i386 ELF files, if any.
i386_handler() {
    local entry
    for entry in /proc/sys/fs/binfmt_misc/*; do
        i386_entry_matches "$entry" && { echo "$entry"; return 0; }
    done
    return 1
}

# Whether an enabled handler runs i386 programs through qemu.
i386_emulated() {
    local entry
    for entry in /proc/sys/fs/binfmt_misc/*; do
        i386_entry_matches "$entry" && grep -qsx enabled "$entry" &&
            grep -qs '^interpreter .*qemu' "$entry" && return 0
    done
    return 1
}
