# Bash completion for lrf: its commands, each command's options as its own help lists them, and
# the values that options and arguments take (files, folders, the automatic classifications).
# The options come from `lrf COMMAND --help` when completing, so they never fall behind the
# program; the commands are named here, beside the program's list of them.

_lrf() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="help version generate sample entities chart-load classify view compare"
    local command=${COMP_WORDS[1]}
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi
    case $prev in
        --ini | --trace-sql | --pdf | --chart)
            compopt -o filenames
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --out)
            compopt -o filenames
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        --auto)
            mapfile -t COMPREPLY < <(compgen -W "receitas despesas restos-anteriores restos-atual" -- "$cur")
            return
            ;;
    esac
    if [[ $command == help ]]; then
        ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$("${COMP_WORDS[0]}" "$command" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # sample DIR, view DIR|FILE, compare A B: paths.
    compopt -o filenames
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _lrf lrf
