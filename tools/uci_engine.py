"""A UCI engine driven line by line through a pipe, for the tools that
question Tavrik or another engine in UCI."""

import subprocess


class UciEngine:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def until(self, prefix):
        """The lines read up to and with the first that starts with prefix."""
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("engine ended while waiting for " + prefix)
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def close(self, timeout=30):
        self.send("quit")
        self.process.wait(timeout=timeout)
